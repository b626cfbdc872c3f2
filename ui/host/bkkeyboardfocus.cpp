/*
 * Flattens the accessibility tree below the given roots into one list in document order and
 * derives the keyboard's stops from it. The list is built afresh on each call, so it reflects the
 * current hidden, disabled and checked states. BkCollectFocusable folds each radio group in it
 * into one stop, while BkRadioGroupMembers keeps just one group. The two BkNext functions never
 * walk the tree: they choose from the order the caller passes in.
 */
#include "ui/host/bkkeyboardfocus.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "ui/core/bkaccessible.h"
#include "ui/core/bkwindow.h"

namespace BkWin {

namespace {

// The enabled elements with a focus role; leaves keep their children out.
void Collect(CBkWindow& element, std::vector<CBkWindow*>& out)
{
    // An element that is disabled or has no focus role is left out itself, but its children are
    // still visited unless it is a leaf.
    BkWalkAccessibleChildren(element, [&](CBkWindow& child) {
        const DWORD role = child.GetAccessibleRole();
        if (BkIsAccessibleFocusRole(role) && !child.IsDisabledDeep())
            out.push_back(&child);
        return !child.IsAccessibleLeaf();
    });
}

std::vector<CBkWindow*> CollectAll(const std::vector<CBkWindow*>& roots)
{
    std::vector<CBkWindow*> order;
    for (CBkWindow* root : roots) {
        // A hidden root takes its whole subtree out of the order.
        if (!root || (root->GetState() & kBkStateHidden))
            continue;
        // Collect reports only what lies below an element, so the root itself is tested here,
        // ahead of its children.
        if (BkIsAccessibleFocusRole(root->GetAccessibleRole()) && !root->IsDisabledDeep())
            order.push_back(root);
        if (!root->IsAccessibleLeaf())
            Collect(*root, order);
    }
    return order;
}

bool AsRadio(const CBkWindow* element)
{
    return element && element->GetFocusGroup() != nullptr;
}

bool SameGroup(const CBkWindow* a, const CBkWindow* b)
{
    // Groups match by the text of their names, so members may sit under different parents or
    // roots. An element without a group matches nothing, not even another one without.
    const char* ga = a ? a->GetFocusGroup() : nullptr;
    const char* gb = b ? b->GetFocusGroup() : nullptr;
    return ga && gb && std::strcmp(ga, gb) == 0;
}

POINT Centre(const CBkWindow& element)
{
    const RECT& r = element.GetRect();
    return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

}  // namespace

std::vector<CBkWindow*> BkCollectFocusable(const std::vector<CBkWindow*>& roots, CBkWindow* current)
{
    const std::vector<CBkWindow*> all = CollectAll(roots);
    std::vector<CBkWindow*> order;
    for (size_t i = 0; i < all.size(); ++i) {
        CBkWindow* element = all[i];
        if (!AsRadio(element)) {
            order.push_back(element);
            continue;
        }
        // The group's stop stands where its first member stands.
        bool first = true;
        // A group that already has its stop from an earlier member is skipped here.
        for (size_t j = 0; j < i && first; ++j)
            first = !SameGroup(all[j], element);
        if (!first)
            continue;
        CBkWindow* stop = element;
        CBkWindow* checked = nullptr;
        bool hasCurrent = false;
        // No member comes before i, so the scan can start there. If several members are checked,
        // the first one counts.
        for (size_t j = i; j < all.size(); ++j) {
            if (!SameGroup(all[j], element))
                continue;
            if (all[j] == current)
                hasCurrent = true;
            if (!checked && (all[j]->GetState() & kBkStateChecked))
                checked = all[j];
        }
        if (hasCurrent)
            stop = current;
        else if (checked)
            stop = checked;
        order.push_back(stop);
    }
    return order;
}

std::vector<CBkWindow*> BkRadioGroupMembers(const std::vector<CBkWindow*>& roots, CBkWindow* radio)
{
    std::vector<CBkWindow*> members;
    if (!AsRadio(radio))
        return members;
    for (CBkWindow* element : CollectAll(roots)) {
        if (SameGroup(element, radio))
            members.push_back(element);
    }
    return members;
}

CBkWindow* BkNextInTabOrder(const std::vector<CBkWindow*>& order, CBkWindow* current, bool backward)
{
    if (order.empty())
        return nullptr;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] != current)
            continue;
        // With three elements, backward from index 0 gives 2 and forward from 2 gives 0; a lone
        // element leads back to itself.
        if (backward)
            return order[i == 0 ? order.size() - 1 : i - 1];
        return order[i + 1 == order.size() ? 0 : i + 1];
    }
    return backward ? order.back() : order.front();
}

CBkWindow* BkNextInDirection(const std::vector<CBkWindow*>& order, CBkWindow* current, BkFocusDirection direction)
{
    if (!current)
        return nullptr;
    const bool horizontal = direction == BkFocusDirection::kLeft || direction == BkFocusDirection::kRight;
    const bool backward = direction == BkFocusDirection::kLeft || direction == BkFocusDirection::kUp;
    const POINT from = Centre(*current);
    CBkWindow* best = nullptr;
    long long bestScore = LLONG_MAX;
    for (CBkWindow* candidate : order) {
        if (candidate == current || candidate->GetParentHandle() != current->GetParentHandle())
            continue;
        const POINT to = Centre(*candidate);
        // Widened before subtracting, so far-apart coordinates cannot overflow.
        const long long dx = static_cast<long long>(to.x) - from.x;
        const long long dy = static_cast<long long>(to.y) - from.y;
        // Distance in the direction of travel, and off its line.
        const long long along = horizontal ? (backward ? -dx : dx) : (backward ? -dy : dy);
        const long long across = horizontal ? dy : dx;
        // Candidates level with the current centre or behind it are out, so arrow movement does
        // not wrap around.
        if (along <= 0)
            continue;
        // Going right from (100,100), a centre at (150,110) scores 50 + 2*10 = 70 and beats the
        // closer (130,130) with 30 + 2*30 = 90. On a tie the earlier element in the order stays.
        const long long score = along + 2 * std::llabs(across);
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

}  // namespace BkWin
