// Everything a system or a module needs from the entity-component-system framework.
#pragma once

#include "engine/ecs/Entity.h"
#include "engine/ecs/Filter.h"
#include "engine/ecs/Inject.h"
#include "engine/ecs/System.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
