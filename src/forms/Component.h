#pragma once
// A named part of a form. Its owner keeps it alive and destroys it with itself; names are found
// among everything an owner holds, at any depth.

#include <memory>
#include <string>
#include <vector>

namespace scholing {

class Control;
class MenuItem;

class Component {
public:
    explicit Component(std::string name);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::string& Name() const { return name_; }
    // This component as a control; null for one that is none.
    virtual Control* AsControl() { return nullptr; }
    // This component as a menu item; null for one that is none.
    virtual MenuItem* AsMenuItem() { return nullptr; }
    Component* Owner() const { return owner_; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // Makes a component that this one owns.
    template <class T, class... Args>
    T& Make(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Adopt(std::move(component));
        return result;
    }
    void Adopt(std::unique_ptr<Component> component);

    // Everything this component owns, directly, in the order it was made.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // The component of that name among everything owned, at any depth; null when none.
    Component* FindComponent(const std::string& name) const;

protected:
    // Destroys what this component owns, last made first; for owners that must do it while
    // they are still whole.
    void DestroyComponents();

private:
    Component* owner_ = nullptr;
    std::string name_;
    int tag_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace scholing
