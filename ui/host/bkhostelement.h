// What the host window needs of the element model: elements, containers, the
// extension factory, the registry and the XML parser.
#pragma once

#include <tinyxml.h>

#include "ui/core/bkcontrolcreator.h"
#include "ui/core/bkdialog.h"
#include "ui/core/bkelementregistry.h"
#include "ui/core/bkstrexpand.h"
#include "ui/core/bkwindow.h"
