/*
 * Turns nodes of the accessible tree into GObjects that answer ATK's calls. ObjectFor picks a
 * GObject type from the node's description, so that an object offers the interfaces its node can
 * serve, and files the object in a table by id. The callbacks then use that id to read states,
 * positions, selections and values from the tree at each call, so the answers follow the tree
 * without any update step. Forget takes an object out of the table and marks it defunct; after
 * that the callbacks that would read the tree give a fallback answer instead. SetTree has to come
 * before the first ObjectFor.
 */
#include "BridgeObjects.h"

#include "BridgeText.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace kit::bridge {

namespace {

// The instance behind each type registered here. GObject hands it out zero-filled, so a new object
// starts with defunct FALSE and both strings null. The AtkObject has to stay the first member,
// because Self casts between the two.
struct KitAccessible {
    AtkObject parent;
    AccessibleId id;
    gboolean defunct;
    // Owned copies of the strings last returned by GetName and GetDescription. ATK's callers get a
    // borrowed pointer, so something has to keep the text alive after the call returns.
    gchar* name;
    gchar* description;
};

struct KitAccessibleClass {
    AtkObjectClass parent;
};

// Read without a null check by ObjectFor and the callbacks, hence the need to set it before any
// object exists.
AccessibleTree* sTree = nullptr;
// Never destroyed: the bridge's thread may still use them while the process
// exits.
std::unordered_map<AccessibleId, AtkObject*>& sObjects =
    *new std::unordered_map<AccessibleId, AtkObject*>;

// An unchecked cast: the object must be one that ObjectFor made. It also takes the interface
// pointers (AtkComponent, AtkText and so on), since in GObject these point to the same instance.
KitAccessible* Self(gpointer object) {
    return reinterpret_cast<KitAccessible*>(object);
}

// The gate for most reads: false when the object is defunct, without asking the tree, or when the
// tree no longer knows the id. Callers use `info` only after true and otherwise return their own
// fallback.
bool Describe(gpointer object, AccessibleInfo* info) {
    KitAccessible* self = Self(object);
    return !self->defunct && sTree->Describe(self->id, info);
}

AtkRole RoleOf(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Application:
            return ATK_ROLE_APPLICATION;
        case AccessibleRole::Frame:
            return ATK_ROLE_FRAME;
        case AccessibleRole::Alert:
            return ATK_ROLE_ALERT;
        case AccessibleRole::Dialog:
            return ATK_ROLE_DIALOG;
        case AccessibleRole::Panel:
            return ATK_ROLE_PANEL;
        case AccessibleRole::ScrollPane:
            return ATK_ROLE_SCROLL_PANE;
        case AccessibleRole::ScrollBar:
            return ATK_ROLE_SCROLL_BAR;
        case AccessibleRole::List:
            return ATK_ROLE_LIST;
        case AccessibleRole::ListItem:
            return ATK_ROLE_LIST_ITEM;
        case AccessibleRole::PushButton:
            return ATK_ROLE_PUSH_BUTTON;
        case AccessibleRole::Label:
            return ATK_ROLE_LABEL;
    }
    // Reached only by a value outside the cases above. Without a default label, compilers can warn
    // when a new role is added and not mapped.
    return ATK_ROLE_UNKNOWN;
}

// #pragma mark - AtkObject

// Reads a text of the node with `read` (Name or Description) into `*kept`,
// which holds it until the next read.
const gchar* ReadText(AtkObject* object, gchar** kept,
                      size_t (AccessibleTree::*read)(AccessibleId, char*, size_t)) {
    KitAccessible* self = Self(object);
    if (self->defunct)
        return nullptr;
    // A first guess that spares most texts a second read. A length of 256 or more means the text
    // and its terminator did not fit: for 300, the buffer grows to 301 and the text is read again.
    std::string text(256, '\0');
    size_t length = (sTree->*read)(self->id, text.data(), text.size());
    if (length >= text.size()) {
        text.resize(length + 1);
        length = (sTree->*read)(self->id, text.data(), text.size());
    }
    // The text may have grown between the two reads. If the second one reports 400 for a buffer of
    // 301, only the 300 characters that fit are kept.
    text.resize(std::min(length, text.size() - 1));
    // Frees the string handed out by the previous read, so a caller must copy a name or
    // description it wants to keep past the next call.
    g_free(*kept);
    *kept = g_strdup(text.c_str());
    return *kept;
}

const gchar* GetName(AtkObject* object) {
    return ReadText(object, &Self(object)->name, &AccessibleTree::Name);
}

const gchar* GetDescription(AtkObject* object) {
    const gchar* description =
        ReadText(object, &Self(object)->description, &AccessibleTree::Description);
    // An empty description is reported as null, that is, as no description at all. GetName makes
    // no such change and passes an empty name on.
    return description != nullptr && description[0] != '\0' ? description : nullptr;
}

gint GetChildCount(AtkObject* object) {
    AccessibleInfo info;
    return Describe(object, &info) ? info.childCount : 0;
}

AtkObject* RefChild(AtkObject* object, gint index) {
    KitAccessible* self = Self(object);
    if (self->defunct)
        return nullptr;
    // Goes through the table, so asking for the same child twice gives the same object, made on
    // the first request.
    AtkObject* child = ObjectFor(sTree->ChildAt(self->id, index));
    // ATK's ref_child gives the caller a reference of its own. The extra one here leaves the
    // table's reference in place when the caller drops it.
    return child != nullptr ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

AtkObject* GetParent(AtkObject* object) {
    AccessibleInfo info;
    if (!Describe(object, &info))
        return nullptr;
    // Borrowed, unlike RefChild's result: get_parent does not pass on a reference, so adding one
    // here would leak it.
    return ObjectFor(info.parent);
}

gint GetIndexInParent(AtkObject* object) {
    AccessibleInfo info;
    return Describe(object, &info) ? info.indexInParent : -1;
}

AtkRole GetRole(AtkObject* object) {
    AccessibleInfo info;
    return Describe(object, &info) ? RoleOf(info.role) : ATK_ROLE_INVALID;
}

AtkStateSet* RefStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    AccessibleInfo info;
    if (!Describe(object, &info)) {
        // A node that is gone has this one state and no other, which tells the reader to drop the
        // object.
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    // One bit of the tree may stand for several ATK states: kAccessibleEnabled sets both ENABLED
    // and SENSITIVE, which ATK keeps apart. Bits without a row here are not reported.
    const struct {
        uint32_t bit;
        AtkStateType state;
    } kStates[] = {
        {kAccessibleEnabled, ATK_STATE_ENABLED},       {kAccessibleEnabled, ATK_STATE_SENSITIVE},
        {kAccessibleFocusable, ATK_STATE_FOCUSABLE},   {kAccessibleFocused, ATK_STATE_FOCUSED},
        {kAccessibleSelectable, ATK_STATE_SELECTABLE}, {kAccessibleSelected, ATK_STATE_SELECTED},
        {kAccessibleShowing, ATK_STATE_SHOWING},       {kAccessibleVisible, ATK_STATE_VISIBLE},
        {kAccessibleActive, ATK_STATE_ACTIVE},         {kAccessibleModal, ATK_STATE_MODAL},
        {kAccessibleMultiLine, ATK_STATE_MULTI_LINE},
    };
    for (const auto& entry : kStates) {
        if ((info.states & entry.bit) != 0)
            atk_state_set_add_state(set, entry.state);
    }
    return set;
}

// Runs when the last reference goes, which may be long after Forget if a reader still holds the
// object. It chains up to ATK_TYPE_OBJECT by name: for a subtype, the direct parent class is
// KitAccessible, whose finalize is this same function, and the call would never end.
void Finalize(GObject* object) {
    g_free(Self(object)->name);
    Self(object)->name = nullptr;
    g_free(Self(object)->description);
    Self(object)->description = nullptr;
    // The subtypes inherit this; what comes after it is AtkObject's own.
    G_OBJECT_CLASS(g_type_class_peek(ATK_TYPE_OBJECT))->finalize(object);
}

// Runs for the base type only. GObject copies a parent's class structure into each subtype, so the
// subtypes get these entries without a class init of their own.
void ClassInit(gpointer klass, gpointer) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = GetName;
    atk->get_description = GetDescription;
    atk->get_n_children = GetChildCount;
    atk->ref_child = RefChild;
    atk->get_parent = GetParent;
    atk->get_index_in_parent = GetIndexInParent;
    atk->get_role = GetRole;
    atk->ref_state_set = RefStateSet;
    G_OBJECT_CLASS(klass)->finalize = Finalize;
}

// #pragma mark - AtkComponent

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                AtkCoordType coordinates) {
    *x = *y = *width = *height = -1;
    // The -1 values set above are what the caller sees if the node is gone.
    AccessibleInfo info;
    if (!Describe(component, &info))
        return;
    *x = info.x;
    *y = info.y;
    *width = info.width;
    *height = info.height;
    // The tree's coordinates are already relative to the screen, so they need no change.
    if (coordinates == ATK_XY_SCREEN)
        return;
    // Relative to the window, or to the parent: take away its corner.
    AccessibleInfo outer = info;
    AccessibleId outerId = info.parent;
    // Climbs from the parent. For window coordinates it goes on to the first frame, alert or
    // dialog, or to the topmost node if there is none; for any other type it stops at the parent.
    // A node at (110, 220) in a window at (100, 200) comes out as (10, 20), however many panels
    // lie between. If an ancestor cannot be described, the screen position stands.
    while (outerId != kNoAccessible && sTree->Describe(outerId, &outer)) {
        const bool isWindow = outer.role == AccessibleRole::Frame ||
                              outer.role == AccessibleRole::Alert ||
                              outer.role == AccessibleRole::Dialog;
        if (coordinates != ATK_XY_WINDOW || isWindow || outer.parent == kNoAccessible) {
            *x -= outer.x;
            *y -= outer.y;
            return;
        }
        outerId = outer.parent;
    }
}

gboolean GrabFocus(AtkComponent* component) {
    KitAccessible* self = Self(component);
    return !self->defunct && sTree->GrabFocus(self->id);
}

AtkLayer GetLayer(AtkComponent* component) {
    AccessibleInfo info;
    // Direct children of the application are the top-level windows; everything deeper, and a node
    // that is gone, counts as a widget.
    if (Describe(component, &info) && info.parent == kApplicationAccessible)
        return ATK_LAYER_WINDOW;
    return ATK_LAYER_WIDGET;
}

void ComponentInit(gpointer iface, gpointer) {
    auto* component = static_cast<AtkComponentIface*>(iface);
    component->get_extents = GetExtents;
    component->grab_focus = GrabFocus;
    component->get_layer = GetLayer;
}

// #pragma mark - AtkAction

constexpr char kClick[] = "click";

gboolean DoAction(AtkAction* action, gint index) {
    KitAccessible* self = Self(action);
    return !self->defunct && sTree->DoAction(self->id, index);
}

gint GetActionCount(AtkAction* action) {
    AccessibleInfo info;
    return Describe(action, &info) ? info.actionCount : 0;
}

const gchar* GetActionName(AtkAction*, gint index) {
    // Index 0 is the only action with a name. The name is a constant, so it can be returned
    // without a copy and is also given for a defunct object.
    return index == 0 ? kClick : nullptr;
}

const gchar* GetActionDescription(AtkAction*, gint index) {
    return index == 0 ? "Clicks the button" : nullptr;
}

void ActionInit(gpointer iface, gpointer) {
    auto* action = static_cast<AtkActionIface*>(iface);
    action->do_action = DoAction;
    action->get_n_actions = GetActionCount;
    action->get_name = GetActionName;
    action->get_localized_name = GetActionName;
    action->get_description = GetActionDescription;
}

// #pragma mark - AtkSelection

std::vector<int32_t> Selected(gpointer object) {
    KitAccessible* self = Self(object);
    if (self->defunct)
        return {};
    // Room for eight at first. SelectedChildren returns the full count even if it is larger than
    // the room given, so with twelve selected the vector grows to twelve and is filled by a second
    // call.
    std::vector<int32_t> indices(8);
    int32_t count = sTree->SelectedChildren(self->id, indices.data(), (int32_t)indices.size());
    if (count > (int32_t)indices.size()) {
        indices.resize(count);
        count = sTree->SelectedChildren(self->id, indices.data(), count);
    }
    // Trims to what was really written: a negative count gives an empty list, and a selection that
    // grew before the second call is cut to the room there was.
    indices.resize(std::min<size_t>(std::max(count, 0), indices.size()));
    return indices;
}

gboolean AddSelection(AtkSelection* selection, gint index) {
    KitAccessible* self = Self(selection);
    return !self->defunct && sTree->SetChildSelected(self->id, index, true);
}

// `nth` counts among the selected children, not among all of them. With children 2 and 5 selected,
// nth 1 deselects child 5.
gboolean RemoveSelection(AtkSelection* selection, gint nth) {
    const std::vector<int32_t> selected = Selected(selection);
    // Also covers a defunct object: its list is empty, so no index passes and the tree is not
    // asked.
    if (nth < 0 || nth >= (gint)selected.size())
        return FALSE;
    return sTree->SetChildSelected(Self(selection)->id, selected[nth], false);
}

gboolean ClearSelection(AtkSelection* selection) {
    KitAccessible* self = Self(selection);
    return !self->defunct && sTree->ClearSelection(self->id);
}

AtkObject* RefSelection(AtkSelection* selection, gint nth) {
    const std::vector<int32_t> selected = Selected(selection);
    if (nth < 0 || nth >= (gint)selected.size())
        return nullptr;
    // Turns the position in the selection into a child index, then into an object; as in RefChild,
    // the caller gets its own reference.
    AtkObject* child = ObjectFor(sTree->ChildAt(Self(selection)->id, selected[nth]));
    return child != nullptr ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint GetSelectionCount(AtkSelection* selection) {
    return (gint)Selected(selection).size();
}

gboolean IsChildSelected(AtkSelection* selection, gint index) {
    for (int32_t selected : Selected(selection)) {
        if (selected == index)
            return TRUE;
    }
    return FALSE;
}

// Declined for every list: FALSE tells the caller that nothing was selected.
gboolean SelectAll(AtkSelection*) {
    return FALSE;
}

void SelectionInit(gpointer iface, gpointer) {
    auto* selection = static_cast<AtkSelectionIface*>(iface);
    selection->add_selection = AddSelection;
    selection->remove_selection = RemoveSelection;
    selection->clear_selection = ClearSelection;
    selection->ref_selection = RefSelection;
    selection->get_selection_count = GetSelectionCount;
    selection->is_child_selected = IsChildSelected;
    selection->select_all_selection = SelectAll;
}

// AtkWindow has signals but no methods to fill in. A type still has to implement it, or the window
// signals could not be emitted on its objects.
void WindowInit(gpointer, gpointer) {}

// #pragma mark - AtkValue

// A value the user reads; it changes with what it stands for (a scroll bar
// with the view it scrolls), not through assistive technology.
void GetValueAndText(AtkValue* value, gdouble* current, gchar** text) {
    AccessibleInfo info;
    *current = Describe(value, &info) ? info.value : 0;
    // The text is optional on both sides: the caller may pass null for it, and null given back
    // means that the number has no wording of its own.
    if (text != nullptr)
        *text = nullptr;
}

AtkRange* GetRange(AtkValue* value) {
    AccessibleInfo info;
    if (!Describe(value, &info))
        return nullptr;
    // A new range that the caller frees; the null is its optional description.
    return atk_range_new(info.minimumValue, info.maximumValue, nullptr);
}

gdouble GetIncrement(AtkValue* value) {
    AccessibleInfo info;
    return Describe(value, &info) ? info.valueStep : 0;
}

void SetValue(AtkValue*, gdouble) {}

// The older calls, which some readers still use.
void SetDouble(GValue* out, double number) {
    // g_value_init accepts only a zeroed GValue, and the caller's may hold anything.
    memset(out, 0, sizeof(*out));
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, number);
}

void GetCurrentValue(AtkValue* value, GValue* out) {
    AccessibleInfo info;
    SetDouble(out, Describe(value, &info) ? info.value : 0);
}

void GetMinimumValue(AtkValue* value, GValue* out) {
    AccessibleInfo info;
    SetDouble(out, Describe(value, &info) ? info.minimumValue : 0);
}

void GetMaximumValue(AtkValue* value, GValue* out) {
    AccessibleInfo info;
    SetDouble(out, Describe(value, &info) ? info.maximumValue : 0);
}

void GetMinimumIncrement(AtkValue* value, GValue* out) {
    SetDouble(out, GetIncrement(value));
}

void ValueInit(gpointer iface, gpointer) {
    auto* value = static_cast<AtkValueIface*>(iface);
    value->get_value_and_text = GetValueAndText;
    value->get_range = GetRange;
    value->get_increment = GetIncrement;
    value->set_value = SetValue;
    // These four entries are deprecated in ATK; the macros silence the warnings for these lines
    // only.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    value->get_current_value = GetCurrentValue;
    value->get_minimum_value = GetMinimumValue;
    value->get_maximum_value = GetMaximumValue;
    value->get_minimum_increment = GetMinimumIncrement;
    G_GNUC_END_IGNORE_DEPRECATIONS
}

// #pragma mark - Types

GType BaseType() {
    // Registered on first use. GObject refuses a second type of the same name, so the result is
    // kept.
    static GType type = 0;
    if (type == 0) {
        type = g_type_register_static_simple(ATK_TYPE_OBJECT, "KitAccessible",
                                             sizeof(KitAccessibleClass), ClassInit,
                                             sizeof(KitAccessible), nullptr, GTypeFlags(0));
    }
    return type;
}

GType TypeWith(const char* name,
               std::initializer_list<std::pair<GType, GInterfaceInitFunc>> ifaces) {
    GType type =
        g_type_register_static_simple(BaseType(), name, sizeof(KitAccessibleClass), nullptr,
                                      sizeof(KitAccessible), nullptr, GTypeFlags(0));
    // Interfaces have to be added before the first object of the type is made, because GObject
    // does not take them once the class is set up. ObjectFor keeps that order by calling TypeFor
    // before g_object_new.
    for (const auto& [iface, init] : ifaces) {
        const GInterfaceInfo info = {init, nullptr, nullptr};
        g_type_add_interface_static(type, iface, &info);
    }
    return type;
}

// The type of a node's object: the interfaces its role offers.
GType TypeFor(const AccessibleInfo& info) {
    // All the types are registered on the first call, whichever role it asks for. The application
    // gets no component interface, so it has no extents to report.
    static const GType application = TypeWith("KitAccessibleApplication", {});
    static const GType plain = TypeWith("KitAccessibleNode", {{ATK_TYPE_COMPONENT, ComponentInit}});
    static const GType button =
        TypeWith("KitAccessibleButton",
                 {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_ACTION, ActionInit}});
    static const GType list = TypeWith("KitAccessibleList", {{ATK_TYPE_COMPONENT, ComponentInit},
                                                             {ATK_TYPE_SELECTION, SelectionInit}});
    static const GType window =
        TypeWith("KitAccessibleWindow",
                 {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_WINDOW, WindowInit}});
    static const GType value = TypeWith(
        "KitAccessibleValue", {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_VALUE, ValueInit}});
    static const GType text = TypeWith(
        "KitAccessibleText", {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_TEXT, TextInit}});
    switch (info.role) {
        case AccessibleRole::Application:
            return application;
        case AccessibleRole::Label:
            return text;
        case AccessibleRole::Frame:
        case AccessibleRole::Alert:
        case AccessibleRole::Dialog:
            return window;
        default:
            break;
    }
    // The role decides first, then the first match in this order. A node with both actions and a
    // selection becomes a button and offers no selection interface.
    if (info.actionCount > 0)
        return button;
    if (info.selection)
        return list;
    if (info.hasValue)
        return value;
    return plain;
}

}  // namespace

void SetTree(AccessibleTree* tree) {
    sTree = tree;
}

AccessibleTree* Tree() {
    return sTree;
}

AtkObject* ObjectFor(AccessibleId id) {
    if (id == kNoAccessible)
        return nullptr;
    auto found = sObjects.find(id);
    if (found != sObjects.end())
        return found->second;
    // Describing the node first means that no object is made, and nothing is filed, for an id the
    // tree does not know.
    AccessibleInfo info;
    if (!sTree->Describe(id, &info))
        return nullptr;
    // The type, and with it the set of interfaces, is fixed here for the object's life, even if
    // the node's description changes later. The reference from g_object_new belongs to the table.
    auto* object = ATK_OBJECT(g_object_new(TypeFor(info), nullptr));
    Self(object)->id = id;
    object->role = RoleOf(info.role);
    atk_object_initialize(object, nullptr);
    sObjects.emplace(id, object);
    return object;
}

// Only looks up. It suits callers that have nothing to say about a node nobody has asked for.
AtkObject* MadeObjectFor(AccessibleId id) {
    auto found = sObjects.find(id);
    return found != sObjects.end() ? found->second : nullptr;
}

void Forget(AccessibleId id) {
    auto found = sObjects.find(id);
    if (found == sObjects.end())
        return;
    AtkObject* object = found->second;
    // Out of the table and marked defunct before the signal goes out, so a handler that looks up
    // the id does not get this object, and one that queries the object gets the defunct answers.
    sObjects.erase(found);
    Self(object)->defunct = TRUE;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    // Drops the table's reference, last because the signal above still needs the object. If others
    // hold references, the object lives on as defunct.
    g_object_unref(object);
}

// Works for a defunct object too, as the id is never cleared.
AccessibleId IdOf(AtkObject* object) {
    return Self(object)->id;
}

}  // namespace kit::bridge
