-- A nosso número identifies a payment at the bank: within one unit's school
-- year no two titles hold the same one, whatever run, window or bank file
-- wrote it. The runs check the whole range of numbers they are about to
-- give before they start; this index is what refuses a number a second
-- workstation gave at the same moment. A title without a number (NULL, empty,
-- or the zeros the generators write for "none yet") is not indexed: a unique
-- index takes any number of NULL keys.
CREATE UNIQUE INDEX UX_XOVDCAR_NOSSO ON XOVDCAR COMPUTED BY (
  IIF(TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))) = '', NULL,
      TRIM(CARNUMUNI) || '|' || TRIM(CARANOLET) || '|' || TRIM(CARNOSSO))
);
