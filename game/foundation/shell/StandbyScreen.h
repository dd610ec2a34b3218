#pragma once
#include "core/Component.h"

// Marks an overlay object that the scene manager switches on and off (standby, no network).
class StandbyScreen : public eng::Component {};
