/*
 * Flattens an accessible tree into a list by asking it node by node, then searches or prints that
 * list. WalkFrom adds a node before it calls itself for the children, and this order decides which
 * match Find returns first and makes Outline's indentation read as a tree.
 */
#include "TreeWalk.h"

#include <algorithm>

namespace kit::test {

std::string NameOf(AccessibleTree& tree, AccessibleId id) {
    const size_t length = tree.Name(id, nullptr, 0);
    // One byte more than the length, for the terminator: a name of 5 needs a buffer of 6.
    std::string name(length + 1, '\0');
    const size_t again = tree.Name(id, name.data(), name.size());
    // The name may have changed in between: keep what was copied.
    name.resize(std::min(again, length));
    return name;
}

namespace {

void WalkFrom(AccessibleTree& tree, AccessibleId id, int depth, std::vector<WalkedNode>* nodes) {
    WalkedNode node;
    node.id = id;
    node.depth = depth;
    // A node that does not answer is left out with all beneath it, though its id stays in its
    // parent's children.
    if (!tree.Describe(id, &node.info))
        return;
    node.name = NameOf(tree, id);
    for (int32_t i = 0; i < node.info.childCount; i++) {
        const AccessibleId child = tree.ChildAt(id, i);
        if (child != kNoAccessible)
            node.children.push_back(child);
    }
    // Copied because the next line moves the node away, and a reference into `nodes` would dangle
    // when the recursion makes the vector grow.
    const std::vector<AccessibleId> children = node.children;
    nodes->push_back(std::move(node));
    for (AccessibleId child : children)
        WalkFrom(tree, child, depth + 1, nodes);
}

}  // namespace

std::vector<WalkedNode> Walk(AccessibleTree& tree, AccessibleId root) {
    std::vector<WalkedNode> nodes;
    WalkFrom(tree, root, 0, &nodes);
    return nodes;
}

// The result points into `nodes`, so it holds only while that vector lives unchanged.
const WalkedNode* Find(const std::vector<WalkedNode>& nodes, AccessibleRole role,
                       const std::string& name) {
    for (const WalkedNode& node : nodes) {
        if (node.info.role == role && node.name == name)
            return &node;
    }
    return nullptr;
}

std::string Outline(const std::vector<WalkedNode>& nodes) {
    std::string outline;
    for (const WalkedNode& node : nodes) {
        outline +=
            std::string(2 * node.depth, ' ') + RoleName(node.info.role) + " '" + node.name + "'\n";
    }
    return outline;
}

const char* RoleName(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Application:
            return "Application";
        case AccessibleRole::Frame:
            return "Frame";
        case AccessibleRole::Alert:
            return "Alert";
        case AccessibleRole::Dialog:
            return "Dialog";
        case AccessibleRole::Panel:
            return "Panel";
        case AccessibleRole::ScrollPane:
            return "ScrollPane";
        case AccessibleRole::ScrollBar:
            return "ScrollBar";
        case AccessibleRole::List:
            return "List";
        case AccessibleRole::ListItem:
            return "ListItem";
        case AccessibleRole::PushButton:
            return "PushButton";
        case AccessibleRole::Label:
            return "Label";
    }
    return "?";
}

}  // namespace kit::test
