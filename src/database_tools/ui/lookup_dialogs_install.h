#pragma once

// Installs the lookup-table dialogs into the hooks through which option
// nodes and dialogs of other modules open them: the pick list and the
// lookup-table editor of the option nodes, and the question which borehole a
// one-borehole command draws.
void Install_Lookup_Table_Dialogs();
