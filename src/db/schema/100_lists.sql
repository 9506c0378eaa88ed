-- Descriptions of the classes as printed on receipts (filled outside the
-- program): one row per unit, series and class letter.
CREATE TABLE XOVDSES (
  SESNUMUNI  VARCHAR(2) NOT NULL,
  SESNUMSER  VARCHAR(2) NOT NULL,
  SESTIPTUR  VARCHAR(1) NOT NULL,
  SESDESTUR  VARCHAR(40),
  CONSTRAINT PK_XOVDSES PRIMARY KEY (SESNUMUNI, SESNUMSER, SESTIPTUR)
);

-- The series description under the nine-year scheme.
ALTER TABLE XOVDCLA ADD CLADESSER2 VARCHAR(12);
