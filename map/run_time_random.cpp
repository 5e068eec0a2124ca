// The map's shared generator.
#include "map/run_time_random.h"

RunTimeRandom& runTimeRandom() {
    static RunTimeRandom generator;
    return generator;
}
