// The search of an index page's keys: the first key not below an id, in
// unsigned order, by a plain scan and by a vector scan that gives the same answer.
#pragma once

#include <cstdint>

// Position of the first of count keys that is not below id; count when none.
int16_t firstKeyNotBelowScalar(const uint16_t* keys, int16_t count, uint16_t id);
// The same eight keys at a time where the processor has SSE2.
int16_t firstKeyNotBelowVector(const uint16_t* keys, int16_t count, uint16_t id);

inline int16_t firstKeyNotBelow(const uint16_t* keys, int16_t count, uint16_t id) {
    return firstKeyNotBelowVector(keys, count, id);
}
