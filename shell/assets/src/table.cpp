#include "zuvo/assets/table.hpp"

// The lookup is header-only; this unit checks that the header stands alone.
