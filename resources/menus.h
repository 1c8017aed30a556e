// Every menu bar of the program, as data: "menum", "menu0".."menu9", "menu_1".."menu_3".
#pragma once

#include <span>
#include <string_view>

#include "base/resource_types.h"

namespace lumora {

// The menu resource of that name; an unknown name is a programming error.
const MenuResource& MenuNamed(std::string_view name);
std::span<const MenuResource> AllMenus();

}  // namespace lumora
