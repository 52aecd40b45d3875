// The settings file as the program opens it at start-up, and what it writes back:
// the values kept from any file must come back unchanged from the file written
// from them.

#include "FuzzInput.h"
#include "SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = FuzzInput::asFile (data, size, "Quenlow.settings");
    SettingsFile settings (file);
    const auto path = settings.getPath ({});
    const auto prefScale = settings.getPrefScale (true);

    settings.setPrefScale (! prefScale);
    const SettingsFile written (file);
    if (written.getPath ({}) != path || written.getPrefScale (prefScale) == prefScale)
        __builtin_trap();
    return 0;
}
