// Plain and SSE2 scans for the first key not below an id.
#include "resources/key_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int16_t firstKeyNotBelowScalar(const uint16_t* keys, int16_t count, uint16_t id) {
    int16_t position = 0;
    while (position < count && keys[position] < id)
        ++position;
    return position;
}

int16_t firstKeyNotBelowVector(const uint16_t* keys, int16_t count, uint16_t id) {
    int16_t position = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<int16_t>(id));
    const __m128i zero = _mm_setzero_si128();
    for (; position + 8 <= count; position = static_cast<int16_t>(position + 8)) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + position));
        // id minus key saturates to 0 exactly where the key is not below the id.
        const __m128i notBelow = _mm_cmpeq_epi16(_mm_subs_epu16(wanted, chunk), zero);
        const int mask = _mm_movemask_epi8(notBelow);
        if (mask != 0)
            return static_cast<int16_t>(position + __builtin_ctz(static_cast<unsigned>(mask)) / 2);
    }
#endif
    return static_cast<int16_t>(
        position + firstKeyNotBelowScalar(keys + position, static_cast<int16_t>(count - position), id));
}
