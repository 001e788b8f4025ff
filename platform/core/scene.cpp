/*
 * Owns the scene's objects and decides when their hooks run. While a prefab or clone is being
 * built, waking is held back; EndConstruction then wakes each finished tree from the top.
 * RefreshActive handles activation in two passes, flags before hooks. RunStarts and Dispatch run
 * the starts and the repeated hooks. Destroy only marks and queues, and FlushDestroyed later runs
 * the teardown hooks and frees the memory, so pointers stay valid until then. Hooks can call back
 * into most of this, which is why flags are set before the calls and lists are walked by index.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "platform/base/log.h"
#include "platform/core/assert.h"
#include "platform/core/clone_map.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace leapgrid {
namespace {

// Parents come before their children and siblings in child order. Hooks run in this order, and
// CloneTree relies on it to find a parent's copy.
void CollectPreorder(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  Transform& t = root.transform();
  for (int i = 0; i < t.childCount(); ++i) CollectPreorder(t.GetChild(i)->gameObject(), out);
}

void CollectPreorder(const GameObject& root, std::vector<const GameObject*>& out) {
  out.push_back(&root);
  const Transform& t = root.transform();
  for (int i = 0; i < t.childCount(); ++i) CollectPreorder(t.GetChild(i)->gameObject(), out);
}

// Ends a construction even when a builder throws, so the scene is not left
// refusing to wake anything.
class ConstructionScope {
 public:
  explicit ConstructionScope(std::function<void()> end) : end_(std::move(end)) {}
  ~ConstructionScope() { end_(); }
  ConstructionScope(const ConstructionScope&) = delete;
  ConstructionScope& operator=(const ConstructionScope&) = delete;

 private:
  std::function<void()> end_;
};

}  // namespace

Scene::Scene(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), routines_(engine.time()) {}

// Done in the body, while the queues, listeners and routines that the teardown hooks use still
// exist.
Scene::~Scene() { DestroyAll(); }

const Time& Scene::time() const { return engine_->time(); }

// ---------------------------------------------------------------- creation

GameObject& Scene::MakeObject(std::string name, Transform* parent) {
  LEAPGRID_ASSERT(!parent || &parent->gameObject().scene() == this, "parent belongs to another scene");
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& object = *owned;
  // Creation order is kept here; the lookups and Dispatch follow it.
  objects_.push_back(std::move(owned));
  if (parent) {
    object.transform_.parent_ = parent;
    parent->children_.push_back(&object.transform_);
  } else {
    roots_.push_back(&object);
  }
  object.activeInHierarchy_ = !parent || parent->gameObject().activeInHierarchy_;
  // Any open construction holds the object back, so one that a builder creates wakes with the rest
  // of the tree and not half filled.
  object.constructing_ = constructionDepth_ > 0;
  if (object.constructing_) wakeAfterConstruction_.push_back(&object);
  // A child created under a doomed parent shares its fate, and a later Destroy on the child has
  // nothing to do.
  if (parent && parent->gameObject().destroying_) MarkDestroying(object);
  return object;
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  GameObject& object = MakeObject(std::move(name), parent);
  // Outside a construction the object goes live at once; components attached later are woken by
  // OnComponentAttached.
  if (!object.constructing_ && object.activeInHierarchy_) {
    object.live_ = true;
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnObjectEnabled(object);
  }
  return object;
}

void Scene::Place(GameObject& object, Vector3 position, float rotation) {
  object.transform_.SetPosition(position);
  object.transform_.SetRotation(rotation);
}

GameObject* Scene::Instantiate(std::string_view prefabName, Transform* parent) {
  return BuildPrefab(prefabName, parent, nullptr);
}

GameObject* Scene::Instantiate(std::string_view prefabName, Vector3 position, float rotation, Transform* parent) {
  return BuildPrefab(prefabName, parent, [&](GameObject& root) { Place(root, position, rotation); });
}

GameObject* Scene::BuildPrefab(std::string_view prefabName, Transform* parent,
                               const std::function<void(GameObject&)>& beforeWake) {
  const PrefabRegistry::Builder* found = engine_->prefabs().Find(prefabName);
  if (!found) {
    log::Error("Prefab not found: " + std::string(prefabName));
    return nullptr;
  }
  // A copy, so a builder may register or drop prefabs while it runs.
  PrefabRegistry::Builder builder = *found;
  BeginConstruction();
  // Closes on return and, if this is the outermost construction, wakes the tree, so Awake has run
  // before the caller gets the pointer. Inside another construction, waking is left to the outer
  // one.
  ConstructionScope scope([this] { EndConstruction(); });
  GameObject& root = MakeObject(std::string(prefabName), parent);
  builder(root);
  // After the builder, so the caller's position wins over one the builder set, and before waking,
  // so Awake sees it.
  if (beforeWake) beforeWake(root);
  return &root;
}

// Copies the tree in preorder and records each original with its copy in map. Callers must have
// opened a construction, which keeps the copies from waking before OnCloned has run.
GameObject& Scene::CloneTree(const GameObject& original, Transform* parent, CloneMap& map) {
  // Snapshot first: the copy may be placed inside the original's own subtree.
  std::vector<const GameObject*> originals;
  CollectPreorder(original, originals);
  std::unordered_map<const GameObject*, GameObject*> copies;
  std::vector<Component*> copiedComponents;
  GameObject* root = nullptr;
  for (const GameObject* from : originals) {
    // Preorder means the parent has already been copied, so at() finds it. Only the top copy hangs
    // under the parent that was passed in.
    Transform* copyParent = from == &original ? parent : &copies.at(&from->transform_.parent_->gameObject())->transform_;
    GameObject& to = MakeObject(from->name_, copyParent);
    to.tag_ = from->tag_;
    to.layer_ = from->layer_;
    to.activeSelf_ = from->activeSelf_;
    // MakeObject derived this from the parent alone, so it is worked out again with the copied
    // activeSelf_. Parents come first, so an inactive parent makes its children inactive here as
    // well.
    to.activeInHierarchy_ = to.activeSelf_ && (!copyParent || copyParent->gameObject().activeInHierarchy_);
    to.transform_.localPosition_ = from->transform_.localPosition_;
    to.transform_.localRotation_ = from->transform_.localRotation_;
    to.transform_.localScale_ = from->transform_.localScale_;
    map.Add(*from, to);
    map.Add(from->transform_, to.transform_);
    copies[from] = &to;
    if (!root) root = &to;
    for (const auto& component : from->components_) {
      LEAPGRID_ASSERT(component->cloner_ != nullptr, "a component without a copy constructor cannot be cloned");
      std::unique_ptr<Component> copy = component->cloner_(*component);
      map.Add(*component, *copy);
      copiedComponents.push_back(copy.get());
      // The cloner goes along so that the copy can be cloned in turn.
      to.Attach(std::move(copy), component->cloner_);
    }
  }
  // Waits until every copy is in the map, so a component can look up objects that come later in
  // the tree than itself.
  for (Component* c : copiedComponents) c->OnCloned(map);
  return *root;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  BeginConstruction();
  ConstructionScope scope([this] { EndConstruction(); });
  CloneMap map;
  return CloneTree(original, parent, map);
}

GameObject& Scene::Instantiate(const GameObject& original, Vector3 position, float rotation, Transform* parent) {
  BeginConstruction();
  ConstructionScope scope([this] { EndConstruction(); });
  CloneMap map;
  GameObject& root = CloneTree(original, parent, map);
  // Must come before the scope closes, or Awake would see the original's position.
  Place(root, position, rotation);
  return root;
}

void Scene::EndConstruction() {
  LEAPGRID_ASSERT(constructionDepth_ > 0, "construction ended twice");
  // Nested constructions only count down; the outermost one wakes everything.
  if (--constructionDepth_ > 0) return;
  // Taken out first, because a hook that instantiates something while these wake fills the member
  // list again.
  std::vector<GameObject*> built = std::move(wakeAfterConstruction_);
  wakeAfterConstruction_.clear();
  // Wake from the top of each new tree down, in hierarchy order.
  std::vector<GameObject*> tops;
  // Tops are picked before anything wakes, since WakeTree clears the flag tested here. If A and
  // its child B are new under an old parent, only A is a top. An object that a hook creates under
  // a parent still waiting is none either; the parent's WakeTree reaches it.
  for (GameObject* o : built) {
    Transform* p = o->transform_.parent_;
    if (!p || !p->gameObject().constructing_) tops.push_back(o);
  }
  for (GameObject* top : tops) WakeTree(*top);
}

// ---------------------------------------------------------------- hooks

void Scene::WakeTree(GameObject& root) {
  bool wasConstructing = root.constructing_;
  // Cleared before the hooks, because Wake and GoLive refuse an object under construction. An
  // inactive object only loses the flag here and wakes when RefreshActive activates it.
  root.constructing_ = false;
  if (wasConstructing && root.activeInHierarchy_ && !root.tearingDown_) {
    // Size and activity are read again at each step: Awake may attach components or deactivate the
    // object. A component already woken on attachment is passed over by its own flags.
    for (size_t i = 0; i < root.components_.size() && root.activeInHierarchy_; ++i) {
      Component& c = *root.components_[i];
      Wake(c);
      GoLive(c);
    }
    // If a hook switched the object off and on, RefreshActive has already told the listeners;
    // live_ prevents a second call.
    if (root.activeInHierarchy_ && !root.live_) {
      root.live_ = true;
      for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnObjectEnabled(root);
    }
  }
  Transform& t = root.transform_;
  for (size_t i = 0; i < t.children_.size(); ++i) {
    GameObject& child = t.children_[i]->gameObject();
    if (child.constructing_) WakeTree(child);
  }
}

void Scene::Wake(Component& c) {
  GameObject& o = *c.owner_;
  // Awake does not depend on the enabled flag: a disabled component on an active object is still
  // woken, and only OnEnable waits.
  if (c.awoken_ || o.constructing_ || !o.activeInHierarchy_) return;
  // Set before the call, so a hook that leads back here cannot run Awake twice.
  c.awoken_ = true;
  c.Awake();
}

void Scene::GoLive(Component& c) {
  GameObject& o = *c.owner_;
  if (c.live_ || !c.awoken_ || !c.enabled_ || !o.activeInHierarchy_ || o.constructing_) return;
  c.live_ = true;
  c.OnEnable();
  // If OnEnable disabled the component again, it is queued all the same, and RunStarts passes over
  // it because it is not live.
  QueueStart(c);
}

void Scene::GoDormant(Component& c) {
  // Pairs each OnDisable with an earlier OnEnable; a component that never went live gets neither.
  if (!c.live_) return;
  c.live_ = false;
  c.OnDisable();
}

void Scene::QueueStart(Component& c) {
  // Start runs once in a component's life, and the queued flag prevents a second entry when it is
  // toggled before RunStarts.
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.push_back(Handle<Component>(&c));
}

void Scene::OnComponentAttached(GameObject& object, Component& component) {
  NoteHierarchyChanged();
  // The component wakes later, through WakeTree when the construction ends or RefreshActive when
  // the object is activated.
  if (object.constructing_ || !object.activeInHierarchy_) return;
  Wake(component);
  GoLive(component);
}

void Scene::OnComponentEnabledChanged(Component& component) {
  NoteHierarchyChanged();
  if (component.enabled_) {
    GoLive(component);
  } else {
    GoDormant(component);
  }
}

void Scene::RefreshActive(GameObject& root) {
  // Pass 1: flags for the whole subtree, so every hook below sees the final
  // state. An unchanged object's children cannot change, so the walk stops.
  struct Walk {
    static bool Mark(GameObject& o) {
      Transform* p = o.transform_.parent_;
      bool parentActive = !p || p->gameObject().activeInHierarchy_;
      // tearingDown_ overrides the rest, so a hook cannot reactivate an object that is being
      // destroyed.
      bool now = o.activeSelf_ && !o.tearingDown_ && parentActive;
      // When a parent is switched off, a child that was already inactive stops the walk here and
      // gets no hooks.
      if (now == o.activeInHierarchy_) return false;
      o.activeInHierarchy_ = now;
      o.activePending_ = true;
      for (Transform* child : o.transform_.children_) Mark(child->gameObject());
      return true;
    }
  };
  if (!Walk::Mark(root)) return;
  NoteHierarchyChanged();

  // Pass 2: hooks, in hierarchy order.
  std::vector<GameObject*> changed;
  CollectPreorder(root, changed);
  for (GameObject* o : changed) {
    // A hook can cause a nested RefreshActive that handles this object first. It clears the mark,
    // and the outer pass then leaves the object alone.
    if (!o->activePending_) continue;
    o->activePending_ = false;
    if (o->constructing_) continue;  // wakes when its construction ends
    if (o->activeInHierarchy_) {
      for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) {
        Component& c = *o->components_[i];
        Wake(c);
        GoLive(c);
      }
      if (o->activeInHierarchy_ && !o->live_) {
        o->live_ = true;
        for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnObjectEnabled(*o);
      }
    } else {
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        // Routines stop with their object's activity, not with the component's flag.
        routines_.StopOwnedBy(c);
        GoDormant(c);
      }
      if (o->live_) {
        o->live_ = false;
        for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnObjectDisabled(*o);
      }
    }
  }
}

// ---------------------------------------------------------------- roots

void Scene::RemoveRoot(GameObject& object) {
  auto it = std::find(roots_.begin(), roots_.end(), &object);
  if (it != roots_.end()) roots_.erase(it);
}

// An object that is not a root gives the number of roots, because find then returns the end.
int Scene::RootIndexOf(const GameObject& object) const {
  auto it = std::find(roots_.begin(), roots_.end(), &object);
  return static_cast<int>(it - roots_.begin());
}

// The index counts among the other roots, as the object is taken out first: moving A to 2 in A, B,
// C gives B, C, A. Values out of range go to the nearest end.
void Scene::SetRootIndex(GameObject& object, int index) {
  RemoveRoot(object);
  size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(roots_.size())));
  roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(at), &object);
}

// ---------------------------------------------------------------- lookup

GameObject* Scene::Find(std::string_view path) const {
  bool rootOnly = !path.empty() && path.front() == '/';
  if (rootOnly) path.remove_prefix(1);
  // "/House/Door/Knob" looks for a root "House" and then for "Door/Knob" below it. Without a
  // slash, substr takes the whole path as the first name.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto& o : objects_) {
    if (!o->activeInHierarchy_ || o->name_ != first) continue;
    if (rootOnly && o->transform_.parent_) continue;
    if (rest.empty()) return o.get();
    Transform* t = o->transform_.Find(rest);
    // If the rest is not found or is inactive, the search goes on with the next object of the same
    // name.
    if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  }
  return out;
}

void Scene::AddListener(SceneListener* listener) {
  LEAPGRID_ASSERT(listener != nullptr, "null scene listener");
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void Scene::RemoveListener(SceneListener* listener) {
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it != listeners_.end()) listeners_.erase(it);
}

// ---------------------------------------------------------------- frame phases

void Scene::RunStarts() {
  // Starts may enable or create components; those start in this pass too.
  while (!startQueue_.empty()) {
    // Hooks queue into the emptied startQueue_ while this batch is walked, and the outer loop
    // picks those up.
    startBatch_.swap(startQueue_);
    for (const Handle<Component>& h : startBatch_) {
      Component* c = h.Get();
      if (!c) continue;
      // Cleared even when the start is skipped, or QueueStart would refuse the component the next
      // time it goes live.
      c->startQueued_ = false;
      if (c->started_ || !c->live_) continue;  // re-queued when it goes live again
      c->started_ = true;
      NoteComponentsChanged();  // it joins the hook lists
      c->Start();
    }
    startBatch_.clear();
  }
}

void Scene::Dispatch(Hook hook, uint8_t idleBit, HookList& list) {
  // The list is built again only after the component version changes, so an ordinary pass does not
  // search every object. It leaves out components whose idle bit for this hook is set.
  if (list.version != componentsVersion_) {
    list.version = componentsVersion_;
    list.components.clear();
    for (const auto& o : objects_) {
      for (const auto& c : o->components_) {
        if (c->started_ && (c->idleHooks_ & idleBit) == 0) list.components.push_back(c.get());
      }
    }
  }
  // Index loop over a list made before the pass: hooks may create objects and
  // components, but those start only in the next RunStarts, so they would be
  // skipped anyway; nothing is freed before the frame ends. A hook that deactivates an object stops
  // the rest of that object's components, as one that deactivates a later
  // object stops all of its.
  for (size_t i = 0; i < list.components.size(); ++i) {
    Component& c = *list.components[i];
    if (!c.owner_->activeInHierarchy_) continue;
    // Checked again at call time, since an earlier hook in this pass may have disabled the
    // component or set its idle bit.
    if (c.live_ && c.started_ && (c.idleHooks_ & idleBit) == 0) (c.*hook)();
  }
}

// ---------------------------------------------------------------- destruction

void Scene::MarkDestroying(GameObject& object) {
  // Only marks. The tree stays active and its hooks go on running until FlushDestroyed takes it
  // down.
  object.destroying_ = true;
  for (auto& c : object.components_) c->destroying_ = true;
  for (Transform* child : object.transform_.children_) MarkDestroying(child->gameObject());
}

void Scene::Destroy(GameObject* object) {
  // Covers a second call and a child whose parent is already queued.
  if (!object || object->destroying_) return;
  LEAPGRID_ASSERT(object->scene_ == this, "object belongs to another scene");
  MarkDestroying(*object);
  destroyQueue_.push_back(ObjectHandle(object));
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds <= 0.0f) {
    Destroy(object);
    return;
  }
  // The deadline is in game time, and the object is not marked yet, so it can still be destroyed
  // sooner.
  delayedDestroys_.push_back({ObjectHandle(object), time().timeAsDouble() + static_cast<double>(delaySeconds)});
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  LEAPGRID_ASSERT(component->owner_ && component->owner_->scene_ == this, "component belongs to another scene");
  component->destroying_ = true;
  componentDestroyQueue_.push_back(Handle<Component>(component));
}

void Scene::RunDelayedDestroys() {
  double now = time().timeAsDouble();
  size_t kept = 0;
  for (size_t i = 0; i < delayedDestroys_.size(); ++i) {
    DelayedDestroy entry = delayedDestroys_[i];
    GameObject* o = entry.object.Get();
    if (!o || o->destroying_) continue;
    // Strictly later: an entry due at 2.0 stays when the time is exactly 2.0.
    if (now > entry.dueTime) {
      Destroy(o);
      continue;
    }
    // Survivors move forward in place and keep their order; kept never passes i, so no unread
    // entry is overwritten.
    delayedDestroys_[kept++] = entry;
  }
  delayedDestroys_.resize(kept);
}

void Scene::FlushDestroyed() {
  // A hook that gets here during a flush returns at once; the outer loop handles whatever it
  // queued.
  if (flushing_) return;
  flushing_ = true;
  bool freedAny = false;
  std::vector<GameObject*> subtree;
  // Hooks run here may destroy more; keep going until nothing is pending.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Handle<Component>> components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (const Handle<Component>& h : components) {
      Component* c = h.Get();
      if (!c || c->owner_->destroying_) continue;  // goes with its object
      GameObject& o = *c->owner_;
      // Routines stop first, then OnDisable and OnDestroy run, and only then is the memory freed.
      // OnDestroy is skipped if Awake never ran.
      routines_.StopOwnedBy(*c);
      GoDormant(*c);
      if (c->awoken_) c->OnDestroy();
      // Searched for after the hooks, which may have changed the component list.
      auto it = std::find_if(o.components_.begin(), o.components_.end(),
                             [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      if (it != o.components_.end()) o.components_.erase(it);
      NoteHierarchyChanged();
      NoteComponentsChanged();
    }

    std::vector<ObjectHandle> objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (const ObjectHandle& h : objects) {
      GameObject* root = h.Get();
      // DestroyAll can queue a root that Destroy had queued already. Freed objects stay in
      // objects_ until the end of the flush, so the handle still resolves and this flag catches
      // the repeat.
      if (!root || root->freed_) continue;
      // Leave the live part of the scene first: OnDisable, listeners.
      subtree.clear();
      CollectPreorder(*root, subtree);
      for (GameObject* o : subtree) {
        // Set on the whole tree before RefreshActive, so every flag turns off before the first
        // OnDisable runs. Marking again catches children that were moved in after Destroy.
        o->tearingDown_ = true;
        MarkDestroying(*o);
      }
      RefreshActive(*root);
      // OnDestroy, repeated for anything a hook attached to the tree meanwhile.
      for (bool again = true; again;) {
        again = false;
        subtree.clear();
        CollectPreorder(*root, subtree);
        for (GameObject* o : subtree) {
          // Each object has its turn once, so the loop ends when a round finds nobody new.
          if (o->destroyHooksRun_) continue;
          again = true;
          o->destroyHooksRun_ = true;
          o->tearingDown_ = true;
          o->activeInHierarchy_ = false;
          NoteHierarchyChanged();
          for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            routines_.StopOwnedBy(c);
            // Does nothing for components that RefreshActive has already put to sleep; it serves
            // those a hook added since.
            GoDormant(c);
            if (c.awoken_) c.OnDestroy();
          }
          for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnObjectDestroyed(*o);
        }
      }
      subtree.clear();
      CollectPreorder(*root, subtree);
      if (Transform* p = root->transform_.parent_) {
        auto& siblings = p->children_;
        // The parent outlives this tree, so its child list must drop the pointer before the memory
        // goes.
        siblings.erase(std::find(siblings.begin(), siblings.end(), &root->transform_));
        root->transform_.parent_ = nullptr;
      } else {
        RemoveRoot(*root);
      }
      for (GameObject* o : subtree) o->freed_ = true;
      freedAny = true;
    }
  }
  if (freedAny) {
    // One pass keeps creation order for the survivors and frees the rest.
    NoteHierarchyChanged();
    NoteComponentsChanged();
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return o->freed_; }),
                   objects_.end());
  }
  flushing_ = false;
}

void Scene::DestroyAll() {
  // Teardown hooks may create objects; give up on hooks after a few rounds
  // rather than loop forever, and free whatever is left.
  for (int round = 0; round < 8 && !objects_.empty(); ++round) {
    for (GameObject* r : roots_) {
      MarkDestroying(*r);
      // Queued directly because Destroy would skip a root that is already marked. No hooks run in
      // this loop, so roots_ does not change under it.
      destroyQueue_.push_back(ObjectHandle(r));
    }
    FlushDestroyed();
  }
  listeners_.clear();
  // Objects left after the last round are freed here without teardown hooks or listener calls.
  objects_.clear();
  roots_.clear();
  NoteComponentsChanged();
}

}  // namespace leapgrid
