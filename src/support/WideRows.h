#pragma once

// Copies one row of `width` pixels of `bytes` bytes each (1 to 4) to `to`,
// each pixel repeated `times` times side by side: a row of a picture
// scaled by a whole factor, exactly.
void widen_row(const void* from, void* to, int width, int bytes, int times);

// Copies `count` pixels of `bytes` bytes each (1 to 4) to `to`, pixel k
// taken from `from` at column columns[k]: a row of a picture scaled by
// any factor, nearest pixel.
void sample_row(const void* from, void* to, const int* columns, int count, int bytes);
