#include "zuvo/assets/table.hpp"

// The lookup and its hash are header-only; this unit checks that the header stands alone.
