/*
 * Keeps the current application's behaviour list, which drives the life-cycle calls, matched to
 * living objects.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/App.h"

namespace engine {

Behaviour::Behaviour(std::string name) : Node(std::move(name)) {
  if (App::current) App::current->Register(this);
}

Behaviour::~Behaviour() {
  if (App::current) App::current->Unregister(this);
}

}  // namespace engine
