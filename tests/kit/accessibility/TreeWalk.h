// Reading an accessible tree as the bridge does, from the outside: every node
// reachable from a root, with what it says of itself, and an outline of roles
// and names to compare with the views a window was built from.
#ifndef KIT_TEST_TREE_WALK_H
#define KIT_TEST_TREE_WALK_H

#include "accessibility/AccessibleTree.h"

#include <string>
#include <vector>

namespace kit::test {

struct WalkedNode {
    AccessibleId id = kNoAccessible;
    int depth = 0;  // beneath the root
    AccessibleInfo info{};
    std::string name;
    std::vector<AccessibleId> children;  // as ChildAt gives them
};

// The node's whole name; empty when it has none or is gone.
std::string NameOf(AccessibleTree& tree, AccessibleId id);

// Every node beneath `root` (itself included) that answers Describe, depth
// first, each before its children.
std::vector<WalkedNode> Walk(AccessibleTree& tree, AccessibleId root = kApplicationAccessible);

// The first node with that role and name, or null.
const WalkedNode* Find(const std::vector<WalkedNode>& nodes, AccessibleRole role,
                       const std::string& name);

// One line a node, indented by depth: "Frame 'Title'".
std::string Outline(const std::vector<WalkedNode>& nodes);

const char* RoleName(AccessibleRole role);

}  // namespace kit::test

#endif
