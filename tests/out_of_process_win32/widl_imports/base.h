/* What the interface description imports as "base.idl": on Windows the
   platform's own declarations, which the header that widl writes includes
   before this file (windows.h, ole2.h). Nothing more is needed. */
#pragma once
