// CBkObject: anything configured from one XML element (elements, layout
// parameters). Attributes are applied in document order through one
// SetAttribute; a class offers a name to its base first and handles it only
// when the base rejects it.
#pragma once

#include <cstring>
#include <string>

class TiXmlElement;

namespace BkWin {

class CBkObject {
public:
    CBkObject() noexcept = default;
    virtual ~CBkObject() = default;
    CBkObject(const CBkObject&) = delete;
    CBkObject& operator=(const CBkObject&) = delete;

    // True when `name` is this class's own tag (a derived class answers only
    // to its own tag, never to its base's).
    virtual bool IsClass(const char* name) const;
    virtual const char* GetObjectClass() const;
    // Applies every attribute with SetAttribute(name, value, true) in document
    // order, ignoring the results, then OnAttributesLoaded(). False only for a
    // null element.
    virtual bool Load(const TiXmlElement* xml);
    virtual void OnAttributesLoaded() {}
    // Negative: not an attribute of this class (or a bad value). 0 and 1 both
    // mean taken.
    virtual int SetAttribute(const std::string& name, const std::string& value, bool loading);
};

}  // namespace BkWin

// Declares the tag of a concrete class: IsClass and GetObjectClass answer it.
#define BKOBJ_DECLARE_CLASS_NAME(tag)                                              \
public:                                                                           \
    static constexpr const char* kTagName = tag;                                  \
    bool IsClass(const char* name) const override                                 \
    {                                                                             \
        return name != nullptr && std::strcmp(name, tag) == 0;                    \
    }                                                                             \
    const char* GetObjectClass() const override { return tag; }                   \
                                                                                  \
private:
