// The archives' globals; each is opened and destroyed by its owner's start-up and shutdown.
#include "resources/record_types.h"

std::unique_ptr<ResourceFile> gameArchive;
