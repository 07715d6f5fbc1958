// zuvo-asset-table <built front end folder> <output .cpp> [function name]
#include <cstdio>

#include "../common/write_file.hpp"
#include "asset_table.hpp"

// Reads the folder, builds the whole source in memory and only then writes it, so a failed read or
// build leaves an existing output file untouched; a wrong argument count exits with 2, a failed
// step with 1.
int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: zuvo-asset-table <dist folder> <output.cpp> [function]\n");
    return 2;
  }
  auto files = zuvo::tools::readBuildOutput(argv[1]);
  if (!files) {
    std::fprintf(stderr, "zuvo-asset-table: %s\n", files.error().c_str());
    return 1;
  }
  auto source = zuvo::tools::assetTableSource(*files, argc == 4 ? argv[3] : "embeddedAssetTable");
  if (!source) {
    std::fprintf(stderr, "zuvo-asset-table: %s\n", source.error().c_str());
    return 1;
  }
  // Unchanged source is not rewritten, which keeps the file's timestamp.
  if (auto written = zuvo::tools::writeFileAtomically(argv[2], *source); !written) {
    std::fprintf(stderr, "zuvo-asset-table: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
