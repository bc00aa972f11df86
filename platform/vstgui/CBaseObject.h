// Reference-counted base of every toolkit object: it starts with one reference held by its creator
// and deletes itself when the last reference is given back. UI thread only; the count is not atomic.
#pragma once

#include "platform/vstgui/VSTGUITypes.h"

namespace VSTGUI
{

class CBaseObject
{
  public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) : nbReference(1) {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject() = default;

    // Takes one more reference.
    virtual void remember() { ++nbReference; }
    // Gives one reference back; the object dies with the last one.
    virtual void forget();
    // The number of references held.
    virtual int32 getNbReference() const { return nbReference; }

    // A message from another object (a timer, a view); answers whether it was understood.
    virtual CMessageResult notify(CBaseObject* sender, IdStringPtr message);
    // True for this class's name and its bases' names.
    virtual bool isTypeOf(IdStringPtr s) const;
    // A new object like this one, or null for classes that cannot be copied.
    virtual CBaseObject* newCopy() const { return nullptr; }

  private:
    int32 nbReference = 1;
};

// Holds one reference for the lifetime of a scope (an event handler that may remove its own view).
class CBaseObjectGuard
{
  public:
    explicit CBaseObjectGuard(CBaseObject* o) : obj(o)
    {
        if (obj) obj->remember();
    }
    ~CBaseObjectGuard()
    {
        if (obj) obj->forget();
    }
    CBaseObjectGuard(const CBaseObjectGuard&) = delete;
    CBaseObjectGuard& operator=(const CBaseObjectGuard&) = delete;

  private:
    CBaseObject* obj;
};

} // namespace VSTGUI
