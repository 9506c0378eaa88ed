-- Payments that a bank return file reports for a nosso número that matches
-- no single title, kept for the finance office to work through. Rows are
-- only added (pending, "N") and marked handled ("S"), never deleted. One row
-- per unit, school year and nosso número, also across workstations.
CREATE TABLE XOVDBXERR (
  BXERRNUMUNI  VARCHAR(2) NOT NULL,
  BXERRANOLET  VARCHAR(4) NOT NULL,
  BXERRNOSSO   VARCHAR(20) NOT NULL,
  BXERRDATPAG  DATE,
  BXERRVALMUL  DOUBLE PRECISION,
  BXERRVALPAG  DOUBLE PRECISION,
  BXERRDATCRE  DATE,
  BXERRDATREG  TIMESTAMP,
  BXERRBAIXOU  VARCHAR(1),
  CONSTRAINT UQ_XOVDBXERR UNIQUE (BXERRNUMUNI, BXERRANOLET, BXERRNOSSO)
);
