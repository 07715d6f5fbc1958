/*
 * Turns one complete Brotli stream held in memory into its bytes, offering the decoder the whole
 * input at once and draining its output in 64 KiB pieces until it reports an end or a failure.
 */
#include "zuvo/assets/brotli.hpp"

#include <brotli/decode.h>

#include <memory>

namespace zuvo::assets {

std::expected<std::vector<std::uint8_t>, std::string> inflateBrotli(
    std::span<const std::uint8_t> compressed) {
  const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::unexpected(std::string("brotli: out of memory"));

  std::vector<std::uint8_t> out;
  out.reserve(compressed.size() * 4);
  const std::uint8_t* next_in = compressed.data();
  std::size_t avail_in = compressed.size();
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    std::uint8_t* next_out = buffer;
    std::size_t avail_out = sizeof buffer;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        state.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
    // Runs before the result is looked at, because the call that ends the stream can also deliver
    // its last bytes.
    out.insert(out.end(), buffer, next_out);
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // The input must be exactly one stream: bytes left over are an error, and empty input ends
        // below as truncated.
        if (avail_in != 0) return std::unexpected(std::string("brotli: trailing bytes after the stream"));
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        continue;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        return std::unexpected(std::string("brotli: stream is truncated"));
      case BROTLI_DECODER_RESULT_ERROR:
        return std::unexpected(std::string("brotli: ") +
                               BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state.get())));
    }
  }
}

}  // namespace zuvo::assets
