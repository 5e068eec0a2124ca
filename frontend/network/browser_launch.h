// Opening an address in the user's web browser through xdg-open.
#pragma once

#include <cstdint>
#include <string>

// The longest address handed to the browser.
constexpr size_t browserAddressLimit = 259;

// The address as the browser gets it: an http or https address as given, one
// without a scheme with "http://" in front; empty when it is refused (another
// scheme, a blank, a quote or a control character, over the limit, empty).
std::string browserAddress(const char* url);

// Starts xdg-open with the address as its one argument, without a shell:
// 1 when it started, -1 when xdg-open is not on PATH (said on standard
// error), -2 when the address is refused or the program cannot start. The
// class is that of the address ("http" when null or empty); xdg-open picks
// the browser by the address's own scheme. Launches do not overlap.
int32_t BXILaunchDefaultBrowser(const char* browserClass, const char* url);
