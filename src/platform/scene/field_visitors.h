#pragma once
// What the template copy does with a component's field list: copy every field, then point the
// references at the copies. A third visitor lets tools and tests reach the references.
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/scene/field_kinds.h"
#include "platform/scene/remapper.h"

namespace platform {

class Component;

// Whether T itself declares a field list (an inherited one does not count).
struct FieldProbe : FieldKinds<FieldProbe> {
  template <typename T>
  void Data(const char*, T&) {}
  template <typename T>
  void Ref(const char*, T&) {}
};
template <typename T>
concept DeclaresFields = requires {
  &T::template Fields<FieldProbe>;
}
&&std::is_same_v<decltype(&T::template Fields<FieldProbe>), void (T::*)(FieldProbe&)>;

// The addresses of the source's fields in list order; the copy's list takes them back in the
// same order, so each field is assigned from its own kind.
class FieldSource : public FieldKinds<FieldSource> {
 public:
  template <typename T>
  void Data(const char*, T& f) {
    fields_.push_back(&f);
  }
  template <typename T>
  void Ref(const char*, T& f) {
    fields_.push_back(&f);
  }
  const std::vector<const void*>& fields() const { return fields_; }

 private:
  std::vector<const void*> fields_;
};

class FieldAssign : public FieldKinds<FieldAssign> {
 public:
  explicit FieldAssign(const std::vector<const void*>& from) : from_(from) {}
  template <typename T>
  void Data(const char*, T& f) {
    f = *static_cast<const T*>(from_[next_++]);
  }
  template <typename T>
  void Ref(const char* name, T& f) {
    Data(name, f);
  }

 private:
  const std::vector<const void*>& from_;
  size_t next_ = 0;
};

class FieldRemap : public FieldKinds<FieldRemap> {
 public:
  explicit FieldRemap(Remapper& map) : map_(map) {}
  template <typename T>
  void Data(const char*, T&) {}
  template <typename T>
  void Ref(const char*, T& f) {
    map_(f);
  }

 private:
  Remapper& map_;
};

// A reference to a component of the same tree, seen without its kind.
struct ComponentSlot {
  std::function<Component*()> get;
  // False (and nothing set) for a component of another kind.
  std::function<bool(Component*)> set;
};

// Every reference into the same tree a component holds: nodes and components by field name
// (a list of components shows as one slot for its first entry).
class ReferenceVisitor {
 public:
  virtual ~ReferenceVisitor() = default;
  virtual void NodeRef(const char* name, Node*& ref) = 0;
  virtual void ComponentRef(const char* name, const ComponentSlot& slot) = 0;
};

class ReferenceAdapter : public FieldKinds<ReferenceAdapter> {
 public:
  explicit ReferenceAdapter(ReferenceVisitor& v) : v_(v) {}
  template <typename T>
  void Data(const char*, T&) {}
  void Ref(const char*, const Node*&) {}  // a template, not a part of the tree
  void Ref(const char* name, Node*& f) { v_.NodeRef(name, f); }
  template <typename T>
  void Ref(const char* name, T*& f) {
    v_.ComponentRef(name, {[&f] { return static_cast<Component*>(const_cast<std::remove_const_t<T>*>(f)); },
                           [&f](Component* c) {
                             auto* t = dynamic_cast<std::remove_const_t<T>*>(c);
                             if (t) f = t;
                             return t != nullptr;
                           }});
  }
  template <typename T>
  void Ref(const char* name, std::vector<T*>& f) {
    v_.ComponentRef(name, {[&f] { return f.empty() ? nullptr : static_cast<Component*>(f.front()); },
                           [&f](Component* c) {
                             auto* t = dynamic_cast<T*>(c);
                             if (t) f.assign(1, t);
                             return t != nullptr;
                           }});
  }

 private:
  ReferenceVisitor& v_;
};

}  // namespace platform
