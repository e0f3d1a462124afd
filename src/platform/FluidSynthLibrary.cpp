#include "platform/FluidSynthLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

void DropLogMessage(int, const char*, void*) {}

// Every function of the table from the opened library, or nothing when one is missing.
std::unique_ptr<FluidSynthApi> ResolveFunctions(void* handle) {
    auto api = std::make_unique<FluidSynthApi>();
    bool complete = true;
#define KAVOLI_FLUIDSYNTH_RESOLVE(name)                                                            \
    api->name = reinterpret_cast<decltype(api->name)>(dlsym(handle, #name));                       \
    complete = complete && api->name != nullptr;
    KAVOLI_FLUIDSYNTH_FUNCTIONS(KAVOLI_FLUIDSYNTH_RESOLVE)
#undef KAVOLI_FLUIDSYNTH_RESOLVE
    if (!complete)
        return nullptr;
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        api->fluid_set_log_function(level, DropLogMessage, nullptr);
    return api;
}

} // namespace

const FluidSynthApi* LoadFluidSynth(const char* library) {
    static std::mutex mutex;
    // The outcome for each library name; a library once opened stays, as its threads may.
    static std::map<std::string, std::unique_ptr<FluidSynthApi>> loaded;
    const std::lock_guard lock(mutex);
    const auto found = loaded.find(library);
    if (found != loaded.end())
        return found->second.get();
    std::unique_ptr<FluidSynthApi> api;
    if (void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL)) {
        api = ResolveFunctions(handle);
        if (!api)
            dlclose(handle);
    }
    return loaded.emplace(library, std::move(api)).first->second.get();
}
