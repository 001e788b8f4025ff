/*
 * Runs the listeners registered for an event type on one object. Entries are held by shared
 * pointer, and Run works from its own copy of the matching ones, so a listener may add or remove
 * entries while it is being called.
 */
#include "platform/ui/event_trigger.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace leapgrid {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType type, std::function<void(BaseEventData&)> callback) {
  auto entry = std::make_shared<Entry>();
  entry->eventID = type;
  if (callback) entry->callback.Add(std::move(callback));
  triggers.push_back(entry);
  return *entry;
}

void EventTrigger::RemoveEntries(EventTriggerType type) {
  // Null entries go too, whatever `type` is; `triggers` is public, so one can get in.
  std::erase_if(triggers, [type](const std::shared_ptr<Entry>& e) { return !e || e->eventID == type; });
}

void EventTrigger::AddTrigger(GameObject& target, EventTriggerType type, std::function<void(BaseEventData&)> callback) {
  auto* trigger = target.GetComponent<EventTrigger>();
  if (!trigger) trigger = &target.AddComponent<EventTrigger>();
  trigger->RemoveEntries(type);
  trigger->AddEntry(type, std::move(callback));
}

void EventTrigger::Run(EventTriggerType type, BaseEventData& eventData) {
  // The entries present when the event arrived run in order; one removed by
  // an earlier listener meanwhile is skipped.
  std::vector<std::shared_ptr<Entry>> due;
  for (const auto& e : triggers) {
    if (e && e->eventID == type) due.push_back(e);
  }
  // `due` shares ownership, so an entry removed by its own listener stays alive until its call
  // returns.
  for (const auto& e : due) {
    if (std::find(triggers.begin(), triggers.end(), e) != triggers.end()) e->callback.Invoke(eventData);
  }
}

}  // namespace leapgrid
