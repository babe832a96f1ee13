#pragma once
// Settings of the image export shared with tests and benchmarks.

#include <cstdint>

namespace vevav {

// Rows painted at a time by the BMP and JPEG file exports: 0 chooses a band of about 16 MB.
// Tests set a small height to check that bands join without a seam.
void SetExportBandRows(int32_t rows);
int32_t ExportBandRows(int32_t width);

} // namespace vevav
