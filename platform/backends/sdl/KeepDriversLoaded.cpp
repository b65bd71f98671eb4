// Linked into sanitized programs only. SDL and the graphics drivers unload their libraries when a
// window closes, long before the leak check at exit; the allocations those libraries keep then
// have no module name left, and scripts/lsan.supp cannot tell them from ours. Nothing is unloaded.
extern "C" int dlclose(void*) { return 0; }
