// Every help dialog ("DIALOG_0".."DIALOG_9", "DIALOG_5a", ...) and the About box, as data.
#pragma once

#include <span>
#include <string_view>

#include "base/resource_types.h"

namespace lumora {

// The dialog resource of that name; an unknown name is a programming error.
const DialogResource& DialogNamed(std::string_view name);
std::span<const DialogResource> AllDialogs();

// The dialog a help or About command opens (12, 109..118, 1131, 1132, 1151, 1152, 1161, 1162),
// or nullptr for any other id.
const DialogResource* DialogForCommand(int id);

}  // namespace lumora
