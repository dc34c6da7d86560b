// Input scripts (TQZ_INPUT) come from outside: every line parses to a command, a skip or a refusal
// with a message, and a command's fields are within what the replay expects.
#include "platform/syslayer/input_script.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        SysScriptCommand cmd;
        std::string error;
        switch (sysParseScriptLine(line, &cmd, &error)) {
        case SysScriptParse::Bad:
            if (error.empty()) std::abort(); // a refusal always says why
            break;
        case SysScriptParse::Skip:
            break;
        case SysScriptParse::Command:
            if (cmd.kind == SysScriptCommand::Key && cmd.keys.size() != 1) std::abort();
            if (cmd.kind == SysScriptCommand::Idle && cmd.count < 0) std::abort();
            if (cmd.kind == SysScriptCommand::Shot && cmd.file.empty()) std::abort();
            for (const SysScriptKey& k : cmd.keys)
                if (k.keycode == 0) std::abort();
            break;
        }
        SysScriptKey key;
        (void)sysKeyForName(line, &key);
    }
    return 0;
}
