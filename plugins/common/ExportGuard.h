#pragma once
// Nothing escapes a plug-in's export: a failure inside the plug-in stays there
// instead of unwinding into the host.

namespace velquor::plugin {

template <typename F>
void Guarded(F f) {
    try {
        f();
    } catch (...) {}
}

}  // namespace velquor::plugin
