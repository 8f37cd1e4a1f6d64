#pragma once
// The automation port's command set: one row per header and form, matched with the SCPI
// header patterns the simulated instrument uses (short and long forms, any case). The
// instrument's own commands that the panel sends keep their meaning; the port adds the
// common commands a script waits and checks with, the link state, the lock and the watchdog.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scpisyntax/ScpiLine.h"

namespace remote {

class RemoteClient;

using Params = std::vector<std::string>;
// The answer of a query, or nothing (a setting, or a query whose answer comes later).
using Handler = std::optional<std::string> (*)(RemoteClient& client, const Params& params);

struct CommandRow {
    scpisyntax::HeaderPattern pattern;
    bool query;
    std::size_t minParams;
    std::size_t maxParams;
    bool setting;  // changes the instrument: refused while another client holds the lock
    Handler handler;
};

// The row for a header (without its leading colon and question mark), or nullptr.
const CommandRow* FindCommandRow(std::string_view header, bool query);

}  // namespace remote
