#pragma once

// The canvas-tool interface belongs to the toolkit (toolkit/tools/SxTool.h); this name stays for the tools and
// the framework, with the document's declaration they have always had from it.
#include "framework/document/GenericAppDocument.h"
#include "toolkit/tools/SxTool.h"
