/*
 * Builds and tears down the ownership tree: Adopt takes a component over and records its owner,
 * and FindComponent searches what was adopted.
 */
#include "forms/Component.h"

namespace scholing {

Component::Component(std::string name) : name_(std::move(name)) {}

Component::~Component()
{
    DestroyComponents();
}

void Component::DestroyComponents()
{
    // Last made goes first: children made after their parents go before them.
    while (!components_.empty()) components_.pop_back();
}

void Component::Adopt(std::unique_ptr<Component> component)
{
    component->owner_ = this;
    components_.push_back(std::move(component));
}

Component* Component::FindComponent(const std::string& name) const
{
    for (const auto& component : components_) {
        if (component->Name() == name) return component.get();
        // A child's whole subtree comes before its next sibling, so a deep match can win over a
        // shallower one.
        if (Component* found = component->FindComponent(name)) return found;
    }
    return nullptr;
}

}  // namespace scholing
