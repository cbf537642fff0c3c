#pragma once

// The upgrade of an account set made before the goods had a bar code. Run once the operator is logged in.

class TDm1;

// When the goods have no column txm: adds it, its unique key (UNQ_SPZL_txm) and the definition of FUN_SPXQ
// that returns it (schema/fun_spxq.sql), in one command batch, so a failure leaves the account set as it
// was. True when the account set is up to date (then or already); false when it cannot be read or upgraded.
bool JianCaSuJuKuSenJi(TDm1 &dm);
