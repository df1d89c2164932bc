#pragma once
// The look-up overlay over a learning mode.
namespace lrx {

struct AppContext;

// 1 open, 0 not opened.
int OpenLookupOverlay(AppContext* app, const char16_t* word, int length);
// forced 0: one step back (entry page -> word list -> the mode underneath);
// forced 1: close at once.
void CloseLookupOverlay(AppContext* app, int forced);

}  // namespace lrx
