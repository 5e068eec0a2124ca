// All the small synchronous services of the front end in one include, for
// callers that use several of them.
#pragma once

#include "frontend/services/application_link.h"
#include "frontend/services/client_size.h"
#include "frontend/services/cursors.h"
#include "frontend/services/disc_locator.h"
#include "frontend/services/dos_time.h"
#include "frontend/services/file_query.h"
#include "frontend/services/free_memory.h"
#include "frontend/services/help.h"
#include "frontend/services/process_exit.h"
#include "frontend/services/registry_settings.h"
#include "frontend/services/text_highlight.h"
#include "frontend/services/window_title.h"
