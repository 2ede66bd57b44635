// Feeds arbitrary bytes to the script reader: every text is either read into steps or refused
// with a message that names the script and its line; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        for (const platform::headless::Step& step :
             platform::headless::ParseScript(text, "fuzz.script")) {
            if (step.words.empty() || step.line < 1) {
                std::abort();  // a step has words and a line
            }
        }
    } catch (const platform::headless::ScriptError& error) {
        if (std::string(error.what()).rfind("fuzz.script:", 0) != 0) {
            std::abort();  // a refusal names the script and the line
        }
    }
    return 0;
}
