// The plain combiner of transfer modes 0 to 15 with the mode chosen at run time.
#include "graphics/raster_ops.h"

// Maps the run-time op onto the compile-time rasterCombineOp instantiations, so both forms share
// one set of formulas, and masks the result once at the end. Op 6 with source 0x0F, destination
// 0x3C and mask 0xFF gives 0xFFFFFFF0 ^ 0x3C = 0xFFFFFFCC, returned as 0xCC.
uint32_t rasterCombine(int32_t op, uint32_t source, uint32_t destination, uint32_t mask) {
    uint32_t result;
    switch (op) {
    case 1:
        result = rasterCombineOp<1>(source, destination);
        break;
    case 2:
        result = rasterCombineOp<2>(source, destination);
        break;
    case 3:
        result = rasterCombineOp<3>(source, destination);
        break;
    case 4:
        result = rasterCombineOp<4>(source, destination);
        break;
    case 5:
        result = rasterCombineOp<5>(source, destination);
        break;
    case 6:
        result = rasterCombineOp<6>(source, destination);
        break;
    case 7:
        result = rasterCombineOp<7>(source, destination);
        break;
    case 8:
        result = rasterCombineOp<8>(source, destination);
        break;
    case 9:
        result = rasterCombineOp<9>(source, destination);
        break;
    case 10:
        result = rasterCombineOp<10>(source, destination);
        break;
    case 11:
        result = rasterCombineOp<11>(source, destination);
        break;
    case 12:
        result = rasterCombineOp<12>(source, destination);
        break;
    case 13:
        result = rasterCombineOp<13>(source, destination);
        break;
    case 14:
        result = rasterCombineOp<14>(source, destination);
        break;
    case 15:
        result = rasterCombineOp<15>(source, destination);
        break;
    // 0, and every mode the plain combiner does not know.
    default:
        result = rasterCombineOp<0>(source, destination);
        break;
    }
    // The modes that invert an operand, and mode 12, set bits above the pixel width; without the
    // mask an 8-bit result would carry ones in its upper 24 bits.
    return result & mask;
}
