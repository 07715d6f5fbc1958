// The page's one client of the AI memory endpoints, over the service client.
import { apiClient } from "../../session/api";
import { createMemoryFactsApi } from "./memoryFactsApi";

export const memoryFactsApi = createMemoryFactsApi(apiClient);

export {
  MEMORY_FACT_TYPES,
  type MemoryBulkFilter,
  type MemoryBulkResult,
  type MemoryFact,
  type MemoryFactInput,
  type MemoryFactType,
  type MemoryInjectionResult,
} from "./memoryFactsApi";
