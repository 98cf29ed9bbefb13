#pragma once

#include <string>

#include "plot2d/sc_base.h"

// The classes a 2D plot file may hold, by class name: the twenty
// registered names. Each name has the factory of its class; the plot reader
// creates items through it. A class is added by giving its kind a factory
// in the table of primitive_registry.cpp (Make_Primitive<TClass>).

// A default-constructed item of the class, every field zero or empty, in
// the document's arena (on the heap without a document); Init has not run.
// A name that is not registered raises "Class <name> not found".
TSCBase* Create_Object_By_Class_Name(const std::string& name, TGPrime* document);

// True for the twenty registered class names.
bool Primitive_Class_Registered(const std::string& name);
