// The links the application sets.
#include "panels/panel_links.h"

HoldingsControls* holdingsControls = nullptr;
StatusControls* statusControls = nullptr;
MapControls* mapControls = nullptr;
