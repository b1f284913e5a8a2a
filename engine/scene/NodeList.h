#pragma once
#include "engine/base/Ref.h"

#include <vector>

namespace engine {

class Node;

/// An owning list of nodes of one kind; a list that holds several kinds uses the default, Node.
template <class T = Node> using NodeList = std::vector<Ptr<T>>;

/// Another owner of `node` as a T, or null when it is no T.
template <class T, class U> Ptr<T> nodeCast(const Ptr<U>& node) {
    return Ptr<T>::share(dynamic_cast<T*>(node.get()));
}

} // namespace engine
