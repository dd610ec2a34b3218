#pragma once
#include <string>
#include <vector>

#include "foundation/support/TemplateRef.h"

// The looks of the break and damage effects, by the names the block and cell-state tables give
// them: drawn pieces (sparks, shards, rings, smoke, petals, chips) from "Effect/", white where
// the broken block's colour should show (the block multiplies it in), sized by the strength of
// what broke. Rockets, the cross and the bombs show the cells they reach. Each effect is one
// object with a particle system per piece; it draws over the board's blocks, inside the board.
namespace BreakEffects {

// Every name with a look, in a fixed order.
const std::vector<std::string>& Names();
// The template of one name; unset for a name without a look.
TemplateRef Find(const std::string& name);

}  // namespace BreakEffects
