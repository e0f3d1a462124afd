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

// FluidSynth may load a SoundFont's samples with OpenMP, whose worker threads then stay idle
// for the rest of the run. The SoundFont is small: the thread that loads it does it alone.
void LoadOnOneThread(void* handle) {
    using SetThreads = void (*)(int);
    if (auto* setThreads = reinterpret_cast<SetThreads>(dlsym(handle, "omp_set_num_threads")))
        setThreads(1);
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
        else
            LoadOnOneThread(handle);
    }
    return loaded.emplace(library, std::move(api)).first->second.get();
}
