#pragma once
// The plug-in windows minimised for the lifetime of this object (around a
// modal dialog), when a plug-in host is registered.

#include "core/host/PluginHost.h"

namespace velquor {

class PluginFormsAround {
public:
    PluginFormsAround() {
        if (PluginHost* h = CurrentPluginHost()) h->MinimizePluginForms();
    }
    ~PluginFormsAround() {
        if (PluginHost* h = CurrentPluginHost()) h->RestorePluginForms();
    }
    PluginFormsAround(const PluginFormsAround&) = delete;
    PluginFormsAround& operator=(const PluginFormsAround&) = delete;
};

}  // namespace velquor
