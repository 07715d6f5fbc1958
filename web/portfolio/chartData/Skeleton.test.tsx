// The loading placeholders by variant.
import { render, screen } from "@testing-library/react";
import { expect, it } from "vitest";
import { ChartSkeleton } from "./Skeleton";

it.each([
  ["portfolio", undefined, 1 + 1 + 4 + 3],
  ["card", undefined, 2],
  ["list", undefined, 1 + 5],
  ["list", 2, 1 + 2],
] as const)("the %s placeholder with rows %s has %i blocks", (variant, rows, blocks) => {
  render(<ChartSkeleton variant={variant} rows={rows} />);
  const root = screen.getByTestId(`skeleton-${variant}`);
  expect(root).toHaveAttribute("aria-busy", "true");
  expect(root.querySelectorAll(".animate-pulse")).toHaveLength(blocks);
});

it("is the portfolio placeholder by default", () => {
  render(<ChartSkeleton />);
  expect(screen.getByTestId("skeleton-portfolio")).toBeInTheDocument();
});
