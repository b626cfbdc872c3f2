/*
 * Feeds an XML element's attributes one by one to the virtual SetAttribute, then calls
 * OnAttributesLoaded; the base class rejects every name, which leaves it to the derived class.
 */
#include "ui/resources/bkobject.h"

#include <tinyxml.h>

namespace BkWin {

bool CBkObject::IsClass(const char*) const
{
    return false;
}

const char* CBkObject::GetObjectClass() const
{
    return "";
}

bool CBkObject::Load(const TiXmlElement* xml)
{
    if (!xml)
        return false;
    for (const TiXmlAttribute* attribute = xml->FirstAttribute(); attribute;
         attribute = attribute->Next())
        SetAttribute(attribute->Name(), attribute->Value(), true);
    OnAttributesLoaded();
    return true;
}

int CBkObject::SetAttribute(const std::string&, const std::string&, bool)
{
    return -1;
}

}  // namespace BkWin
